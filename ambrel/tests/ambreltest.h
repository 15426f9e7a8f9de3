// Helpers of the plug-in's tests: archive bytes written as hexadecimal text,
// exceptions of the class library, configuration images written with the
// shipped router catalogue and their listings against golden files.
//
// Golden files live in ambrel/tests/golden/. With AMBREL_UPDATE_GOLDEN=1 in
// the environment the comparisons write them instead (review every change
// before keeping it).
#pragma once

#include "ambrel/system/systemdocument.h"
#include "hwcatalog/modellist.h"
#include "platform/afx/afx.h"
#include "sram/sramfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ambreltest
{
// Bytes from hexadecimal text ("01 00 A2 AA"; blanks and line breaks ignored)
// and back (upper case, one blank between bytes).
std::string FromHex(const std::string& text);
std::string ToHex(const std::string& bytes);
// The archive's short string form of a text, as hexadecimal text.
std::string HexString(const std::string& text);

// What storing writes, as hexadecimal text.
std::string StoredHex(const std::function<void(CArchive&)>& store);
// Loads from hexadecimal text.
void LoadHex(const std::string& hex, const std::function<void(CArchive&)>& load);

// The text of the CAppException that the code throws, or "(none)".
std::string AppExceptionText(const std::function<void()>& code);
// Whether the code throws CArchiveException.
bool ThrowsArchiveException(const std::function<void()>& code);

// The router catalogue of the shipped routers.ini.
CModelList& ShippedModels();
// A big-endian and a little-endian model of it.
CRouterModel* BigEndianModel();
CRouterModel* LittleEndianModel();

// Writes an image for the model, filled by fill, to a temporary file and
// returns the listing that reading it back prints.
std::string ImageListing(CRouterModel* model, const std::function<void(CSRAMFile&)>& fill);

// Compares the text with the golden file (relative to ambrel/tests/golden/),
// or writes it when AMBREL_UPDATE_GOLDEN=1.
void ExpectMatchesGolden(const std::string& actual, const std::string& name);

// A router document for the writers: only its software version.
class TestDocument : public CSystemSettingsDoc
{
public:
    explicit TestDocument(const char* version = "3.1") : m_version(version) {}
    CString GetSoftwareVersion() const override { return m_version; }

    CString m_version;
};
} // namespace ambreltest
