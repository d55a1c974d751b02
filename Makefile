# make run    install what is missing, build the Release program (its own folder), start it
# make test   install what is missing, build, run every test
# make bench  build and run the benchmarks (not part of the tests)
# make sanitize  build every test with the address and undefined-behaviour sanitizers and run them
# make fuzz   build the fuzz targets with clang and run each for FUZZ_SECONDS (FUZZ_TARGETS: a few)
# make format reformat every C++ source with clang-format
# make fresh-check  run "make test" on a pristine Debian 12 root in a clone of HEAD (needs root or sudo)

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

.PHONY: deps configure build run test bench sanitize fuzz format fresh-check clean

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: deps
	@cmake -S . -B $(BUILD)-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BUILD_TESTS=OFF \
	    $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-release -j $(JOBS)
	@./$(BUILD)-release/app/veltrane

test: build
	@cd $(BUILD) && xvfb-run -a ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BUILD_TESTS=OFF \
	    -DVELTRANE_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $(BUILD)-bench/bench/*_bench; do echo "== $$b"; xvfb-run -a $$b; done

sanitize: deps
	@cmake -S . -B $(BUILD)-sanitize -G Ninja -DVELTRANE_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@cd $(BUILD)-sanitize && ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/ui/lsan.supp \
	    xvfb-run -a ctest --output-on-failure -j $(JOBS) --timeout 1800

fuzz: deps
	@./scripts/install-fuzz-deps.sh
	@cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DVELTRANE_FUZZ=ON -DVELTRANE_BUILD_TESTS=OFF -DVELTRANE_WERROR=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_targets
	@./scripts/run-fuzz.sh $(BUILD)-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

format:
	@find app platform src plugins tests bench tools -type f \( -name '*.h' -o -name '*.cpp' \) \
	    -not -path '*/data/*' 2>/dev/null | xargs -r clang-format -i

fresh-check:
	@./scripts/fresh-check.sh

clean:
	@rm -rf $(BUILD) $(BUILD)-release $(BUILD)-bench $(BUILD)-sanitize $(BUILD)-fuzz
