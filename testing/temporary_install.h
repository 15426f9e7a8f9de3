// A temporary installation for tests: a directory laid out as an installed
// prefix (bin/, share/routerconfig/, var/), a fresh registry file in it named
// by ROUTERCONFIG_REGISTRY, and ROUTERCONFIG_DATA_DIR pointing at its data
// directory. The configurator's key gets "InstallPath" (the data directory)
// and "Version" unless asked not to. Everything is restored and removed when
// the object goes.
#pragma once

#include "testing/files.h"

#include <memory>
#include <string>
#include <string_view>

namespace testkit
{
// The configurator's registry key under HKEY_LOCAL_MACHINE.
inline constexpr const char* kConfiguratorKey =
    "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";
// The version the installation records (2.2 or later loads every component).
inline constexpr const char* kConfiguratorVersion = "2.2";

class AFX_EXT_CLASS TemporaryInstall
{
public:
    explicit TemporaryInstall(bool seedRegistry = true);
    ~TemporaryInstall();
    TemporaryInstall(const TemporaryInstall&) = delete;
    TemporaryInstall& operator=(const TemporaryInstall&) = delete;

    const std::string& Root() const { return m_root.Path(); }
    std::string BinDirectory() const { return m_root / "bin"; }
    std::string DataDirectory() const { return m_root / "share/routerconfig"; }
    std::string RegistryFile() const { return m_root / "var/registry"; }
    // Root() + "/" + relative; DataDirectory() + "/" + name.
    std::string Path(std::string_view relative) const { return m_root / relative; }
    std::string DataPath(std::string_view name) const { return DataDirectory() + "/" + std::string(name); }

    // Writes a file into the data directory; returns its path.
    std::string WriteDataFile(std::string_view name, std::string_view bytes) const;

    // Sets a REG_SZ or REG_DWORD value under HKEY_LOCAL_MACHINE (key created).
    static void SetMachineString(const std::string& key, const std::string& name, const std::string& value);
    static void SetMachineDword(const std::string& key, const std::string& name, unsigned value);

private:
    TemporaryDirectory m_root;
    std::unique_ptr<ScopedEnvironment> m_registry;
    std::unique_ptr<ScopedEnvironment> m_dataDirectory;
};
} // namespace testkit
