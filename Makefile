# Front door for newcomers and CI. Every target that builds installs the Debian packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
# Evaluated when a recipe runs, after install-deps has had its chance to bring ninja.
GENERATOR = $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CMAKE_FLAGS ?=
FORMAT_FILES = $(shell git ls-files '*.h' '*.cpp')

.PHONY: all deps configure build play test bench format format-check clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS); \
	fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/archer-keep $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The window benchmarks need a display: without one they run under Xvfb.
bench: deps
	@cmake -S . -B $(BUILD)-bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DAK_TESTS=OFF -DAK_BENCH=ON
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@set -e; for b in $(BUILD)-bench/bench/bench_*; do echo "== $$b"; \
	  case $$b in *window*) if [ -z "$$DISPLAY" ]; then xvfb-run -a $$b; else $$b; fi ;; *) $$b ;; esac; done

format:
	@clang-format -i $(FORMAT_FILES)

format-check:
	@clang-format --dry-run -Werror $(FORMAT_FILES)

clean:
	@rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan
