// testing: helpers shared by the tests of every module (linked by tests only).
// Its namespace is testkit, apart from GoogleTest's ::testing.
#pragma once

#include "testing/files.h"
#include "testing/temporary_install.h"
#include "testing/scripted_prompter.h"
#include "testing/exit_trap.h"
#include "testing/run_program.h"
#include "testing/child_process.h"
#include "testing/snmp_agent.h"
