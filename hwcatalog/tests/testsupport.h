// Helpers of the catalogue tests: repository files, text edits of fixture
// catalogues, and catalogues built from a definition text.
#pragma once

#include "hwcatalog/hwcatalog.h"
#include "testing/testing.h"

#include <memory>
#include <string>

namespace hwcatalog_test
{

// A file of the repository, from the root the test environment names.
std::string SourcePath(const std::string& relativePath);

// The text with the first occurrence of from replaced; the test fails when
// from does not occur.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to);

// The catalogue of a definition text, written to a temporary file.
std::unique_ptr<CModelList> LoadCatalogue(const std::string& definition);

// The message of the CRouterModelException that building the catalogue of
// the definition text throws; empty when it throws nothing.
std::string CatalogueError(const std::string& definition);

} // namespace hwcatalog_test
