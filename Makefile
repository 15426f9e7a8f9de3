# Entry points: make run, make test, make bench. Each runs scripts/setup first
# (make test with --tests, for the packages only the tests use).
PREFIX      ?= $(CURDIR)/install
BUILD       ?= build
BUILD_ASAN  ?= build-asan
JOBS        ?= $(shell nproc)
TEST_TIMEOUT ?= 600

CONFIGURE = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: setup setup-tests build test test-release test-asan run bench clean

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
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(BUILD_ASAN) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

run: build
	cmake --install $(BUILD) --prefix $(PREFIX)
	bash scripts/run "$(PREFIX)"

bench: build
	bash scripts/bench "$(BUILD)"

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(PREFIX)
