# The project's commands. Each one bootstraps the machine first, so a fresh clone needs nothing else.
JOBS ?= $(shell nproc 2>/dev/null | awk '{ print ($$1 > 4) ? 4 : $$1 }')
ARGS ?=

FUZZ_SECONDS ?= 60

.PHONY: play test bench fuzz format format-check build-dev build-release bootstrap clean web serve-web test-web

bootstrap:
	@scripts/bootstrap

build-dev: bootstrap
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

build-release: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build-release
	@scripts/play $(ARGS)

test: build-dev
	@cd build/dev && ctest --output-on-failure -j $(JOBS) --timeout 300

# Every benchmark runs (every malloc-family call counted); one that fails makes the target fail.
bench: build-release
	@failed=""; for b in build/release/bench/bench_*; do \
		[ -x "$$b" ] || continue; \
		LD_PRELOAD=$(CURDIR)/build/release/bench/libtr_malloc_counter.so "$$b" || failed="$$failed $${b##*/}"; \
	done; \
	if [ -n "$$failed" ]; then echo "benchmarks failed:$$failed" >&2; exit 1; fi

# Builds the fuzz targets (clang, ASan + UBSan) and runs each for FUZZ_SECONDS seconds.
fuzz: bootstrap
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(JOBS) scripts/fuzz

# The game for the browser, into build/web/ (scripts/web-build); serve-web serves it on
# http://127.0.0.1:8080/ (PORT=N for another port, HOST=0.0.0.0 for other devices); test-web runs
# the browser test.
web:
	@JOBS=$(JOBS) scripts/web-build

serve-web: web
	@scripts/serve-web

test-web: web
	@scripts/test-web

# Formats the C++ sources with .clang-format; format-check only lists what differs and fails then.
format: bootstrap
	@scripts/format

format-check: bootstrap
	@scripts/format --check

clean:
	rm -rf build
