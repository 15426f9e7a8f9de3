// The test bed of the configuration listing, shared by every section's tests.
//
// Fixture images (ListingTest):
//   - every test runs in a temporary installation whose data directory holds
//     the shipped data/routers.ini, so the conversion's catalogue and the
//     models below are the real ones;
//   - MakeImage(model) gives an empty image of the big-endian model
//     (WENDLE_6800) or the little-endian one (WENDLE_4700); add records with
//     testkit::Add<CRecord>(image, [](CRecord& r) { ... });
//   - RoundTrip(image) writes the image and reads it back through sram, so the
//     listing sees what a router image would hold (use it for every populated
//     fixture; the typed tests run it on both models);
//   - RawImage(model, records) reads an image file made of raw records
//     (testkit::RawRecord: short bodies, counts beyond the data, unknown keys).
//
// Listings:
//   - Lines(fn) runs one writer on a fresh listing, Text(listing) joins the
//     lines with "\n" (an empty line is an empty string between two "\n").
//
// Goldens (ExpectGolden(text, "boot_empty.txt")): files in
// ambrel/listing/tests/golden/, compared byte for byte; a mismatch reports the
// first differing line and column with both lines, trailing spaces shown as
// '~'. LISTING_UPDATE_GOLDEN=1 in the environment rewrites the files instead:
// review every changed line against the section's description before keeping
// it. Golden lines keep their trailing spaces; do not let an editor strip them.
//
// String ids: every LoadText(<number>) in ambrel/listing/*.cpp must name a
// registered string (strings_test.cpp checks the sources); write the id as a
// plain number in the call.
#pragma once

#include "ambrel/listing/listing.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/sram.h"
#include "testing/image_fixture.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace listingtest
{
enum class Model
{
    Big,    // WENDLE_6800: big-endian, 32-bit words aligned to 4
    Little, // WENDLE_4700: little-endian
};

constexpr DWORD kBigMagic = 3611625088u;
constexpr DWORD kLittleMagic = 1464140912u;

// The repository file at the relative path.
std::string SourcePath(const std::string& relativePath);

// The lines of the listing joined by "\n".
std::string Text(const CConfigListing& listing);
// The text of a fresh listing after fn.
std::string Lines(const std::function<void(CConfigListing&)>& fn);
// The lines of a text joined by "\n" (the last one may be empty).
std::vector<std::string> LinesOf(const std::string& text);
// The first line of the text that starts with start, or "<none>".
std::string LineStartingWith(const std::string& text, const std::string& start);
// TRUE when part occurs in text.
bool Contains(const std::string& text, const std::string& part);

// Compares with the golden file (relative to ambrel/listing/tests/golden/), or
// writes it when LISTING_UPDATE_GOLDEN=1.
void ExpectGolden(const std::string& actual, const std::string& name);
// Where two texts first differ: "line L, column C" and both lines with
// trailing spaces shown; empty when equal.
std::string FirstDifference(const std::string& expected, const std::string& actual);

class ListingTest : public ::testing::Test
{
protected:
    ListingTest();

    // The model of the shipped catalogue.
    CRouterModel* ModelOf(Model model) const;
    // An empty image of the model.
    std::unique_ptr<CSRAMFile> MakeImage(Model model) const;
    // The image written to a file and read back.
    std::unique_ptr<CSRAMFile> RoundTrip(CSRAMFile& image) const;
    // The text of one writer on the image written and read back.
    std::string RoundTripSection(CSRAMFile& image, void (CConfigListing::*writer)(CSRAMFile*)) const;
    // An image file of the raw records (with or without its end marker), read.
    std::unique_ptr<CSRAMFile> RawImage(Model model, const std::string& records, bool endMarker = true) const;
    // A path in the test's directory.
    std::string TempPath(const std::string& name) const { return install.Path(name); }

    testkit::TemporaryInstall install;
    testkit::ScriptedPrompter prompter;
};

// Adds a record under an explicit instance number (an image not read from a
// file may have gaps).
template <class Record>
void AddAt(CSRAMFile& image, WORD instance, const std::function<void(Record&)>& fill = nullptr)
{
    auto* record = new Record;
    if (fill)
        fill(*record);
    record->SetInstanceNum(instance);
    image.AddRecord(record);
}

// Runs a section on the image and returns its text.
std::string Section(CSRAMFile& image, void (CConfigListing::*writer)(CSRAMFile*));
} // namespace listingtest
