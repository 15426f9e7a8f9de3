// A GoogleTest fixture with a temporary installation and a scripted prompter
// (header only: the testing library itself does not link GoogleTest).
#pragma once

#include "testing/scripted_prompter.h"
#include "testing/temporary_install.h"

#include <gtest/gtest.h>

namespace testkit
{
class InstallTest : public ::testing::Test
{
protected:
    TemporaryInstall install;
    ScriptedPrompter prompter;
};
} // namespace testkit
