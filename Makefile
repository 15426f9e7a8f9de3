# Entry points: make run, make test, make tsan, make bench, make fuzz. Each runs scripts/setup first
# (make test with --tests, for the packages only the tests use).
PREFIX      ?= $(CURDIR)/install
# A prefix given on make's command line would reach the programs' environment,
# where PREFIX is the prefix of the SNMP tester's MIB names.
unexport PREFIX
BUILD       ?= build
BUILD_ASAN  ?= build-asan
BUILD_TSAN  ?= build-tsan
JOBS        ?= $(shell nproc)
TEST_TIMEOUT ?= 600

# With ccache installed, compiles go through it, with paths taken relative to
# this directory so that another clone of the tree reuses the same objects.
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
LAUNCHER = -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
endif

CONFIGURE = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER)

.PHONY: setup setup-tests build test test-release test-asan tsan test-tsan run bench fuzz clean

setup:
	@bash scripts/setup

# The tests' own peers and tools, installed without starting any service.
setup-tests:
	@bash scripts/setup --tests

build: setup
	$(CONFIGURE) -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

test: setup-tests
	$(MAKE) --no-print-directory test-release
	$(MAKE) --no-print-directory test-asan

test-release:
	$(CONFIGURE) -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

test-asan:
	$(CONFIGURE) -B $(BUILD_ASAN) -DSANITIZE=ON
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(BUILD_ASAN) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

# The programs of the code that runs threads (labelled "threads"), built with
# ThreadSanitizer in their own directory; a report fails the test.
tsan: setup-tests
	$(MAKE) --no-print-directory test-tsan

test-tsan:
	$(CONFIGURE) -B $(BUILD_TSAN) -DTSAN=ON
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target threaded_tests
	TSAN_OPTIONS="suppressions=$(CURDIR)/scripts/tsan.supp second_deadlock_stack=1" \
	  ctest --test-dir $(BUILD_TSAN) -L threads --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

run: build
	cmake --install $(BUILD) --prefix $(PREFIX)
	bash scripts/run "$(PREFIX)"

bench: build
	bash scripts/bench "$(BUILD)"

# Every libFuzzer program, built with clang in build-fuzz and run from its
# kept seeds for FUZZ_SECONDS each (FUZZ_WORKERS processes per program).
fuzz: setup-tests
	bash scripts/fuzz

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_TSAN) build-fuzz $(PREFIX)
