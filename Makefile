# Front door for newcomers and CI. Every target that builds installs the Debian packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
# Evaluated when a recipe runs, after install-deps has had its chance to bring ninja.
GENERATOR = $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CMAKE_FLAGS ?=
FORMAT_FILES = $(shell git ls-files '*.h' '*.cpp')

.PHONY: all deps configure build play test bench fuzz format format-check clean web web-serve test-web bench-web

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

# The libFuzzer targets of fuzz/, each for FUZZ_SECONDS; see the README.
FUZZ_SECONDS ?= 60
fuzz: deps
	@scripts/run-fuzzers $(FUZZ_SECONDS)

format:
	@clang-format -i $(FORMAT_FILES)

format-check:
	@clang-format --dry-run -Werror $(FORMAT_FILES)

# The browser build: the C libraries built once from Debian's source packages (scripts/
# build-web-deps), then the page in $(WEB): index.html, index.js, index.wasm, index.data.
WEB ?= build-web
web:
	@scripts/install-deps --web
	@scripts/build-web-deps $(WEB)
	@if [ ! -f $(WEB)/CMakeCache.txt ]; then \
	  emcmake cmake -S . -B $(WEB) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null; \
	fi
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB) -j $(JOBS)

web-serve: web
	@scripts/serve-web $(WEB) 8080

test-web: web
	@cd web && npm ci --no-audit --no-fund --loglevel=error
	@node web/test.mjs $(WEB)

bench-web: web
	@cd web && npm ci --no-audit --no-fund --loglevel=error
	@node web/bench.mjs $(WEB)

clean:
	@rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan $(WEB) build-fuzz
