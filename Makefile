# make run    install what is missing, build, start the program
# make test   install what is missing, build, run every test
# make bench  build and run the benchmarks (not part of the tests)
# make format reformat every C++ source with clang-format

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run test bench format clean

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/app/veltrane

test: build
	@cd $(BUILD) && xvfb-run -a ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BUILD_TESTS=OFF \
	    -DVELTRANE_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $(BUILD)-bench/bench/*_bench; do echo "== $$b"; $$b; done

format:
	@find app platform src plugins tests bench -type f \( -name '*.h' -o -name '*.cpp' \) \
	    -not -path '*/data/*' 2>/dev/null | xargs -r clang-format -i

clean:
	@rm -rf $(BUILD) $(BUILD)-bench
