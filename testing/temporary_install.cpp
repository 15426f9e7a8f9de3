/*
 * Builds a temporary prefix, points two environment variables at its registry file and data
 * directory for the object's lifetime, and optionally seeds the configurator key. SetValue creates
 * or opens a key under HKEY_LOCAL_MACHINE and writes one value, throwing std::runtime_error on any
 * failure.
 */
#include "testing/temporary_install.h"

#include "platform/win/registry.h"

#include <filesystem>
#include <stdexcept>

namespace testkit
{
namespace
{
void SetValue(const std::string& keyPath, const std::string& name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    LONG result = RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS)
    {
        result = RegSetValueEx(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    // One throw covers a failed create and a failed set; the key is already closed when the set
    // failed.
    if (result != ERROR_SUCCESS)
        throw std::runtime_error("cannot set registry value " + keyPath + "\\" + name);
}
} // namespace

TemporaryInstall::TemporaryInstall(bool seedRegistry) : m_root("routerconfig-install")
{
    for (const char* directory : {"bin", "share/routerconfig", "var"})
        std::filesystem::create_directories(m_root / directory);
    // Set before the seeding below, so the seeded values are written while ROUTERCONFIG_REGISTRY
    // names this prefix's registry file.
    m_registry = std::make_unique<ScopedEnvironment>("ROUTERCONFIG_REGISTRY", RegistryFile().c_str());
    m_dataDirectory = std::make_unique<ScopedEnvironment>("ROUTERCONFIG_DATA_DIR", DataDirectory().c_str());
    if (seedRegistry)
    {
        SetMachineString(kConfiguratorKey, "InstallPath", DataDirectory());
        SetMachineString(kConfiguratorKey, "Version", kConfiguratorVersion);
    }
}

// Members go in reverse order: both environment variables are restored before m_root removes the
// directory.
TemporaryInstall::~TemporaryInstall() = default;

std::string TemporaryInstall::WriteDataFile(std::string_view name, std::string_view bytes) const
{
    std::string path = DataPath(name);
    WriteFileBytes(path, bytes);
    return path;
}

void TemporaryInstall::SetMachineString(const std::string& key, const std::string& name,
                                        const std::string& value)
{
    // The size counts the terminating NUL, so "2.2" is stored as 4 bytes.
    SetValue(key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void TemporaryInstall::SetMachineDword(const std::string& key, const std::string& name, unsigned value)
{
    // Copied into a DWORD so the buffer matches the 4 bytes passed as its size.
    DWORD number = value;
    SetValue(key, name, REG_DWORD, &number, sizeof number);
}
} // namespace testkit
