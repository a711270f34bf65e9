# make demo  - the main job on the bundled example data (installs what is missing first)
# make test  - the whole test suite
# make bench - the benchmarks
SHELL := /bin/bash
ROOT  := $(CURDIR)/scripts/root
JOBS  ?= $(shell nproc)

.PHONY: all setup build test demo bench clean

all: build

setup:
	@scripts/setup.sh

build: setup
	@$(ROOT) -l -b -q -e 'gSystem->Exit(gSystem->CompileMacro("$(CURDIR)/macros/DrawList.C","k") ? 0 : 1)'
	@flock $(CURDIR)/macros/.compare-build.lock $(ROOT) -l -b -q -e '.L $(CURDIR)/macros/DrawList.C+' -e 'gSystem->Exit(gSystem->CompileMacro("$(CURDIR)/macros/CompareRuns.C","k") ? 0 : 1)'
	@flock $(CURDIR)/macros/.compare-build.lock $(ROOT) -l -b -q -e '.L $(CURDIR)/macros/DrawList.C+' -e '.L $(CURDIR)/macros/CompareRuns.C+' -e 'gSystem->Exit(gSystem->CompileMacro("$(CURDIR)/macros/TrendRuns.C","k") ? 0 : 1)'

# The CMake targets of the parts and their unit tests are built by the suite's
# first test (build_targets), beside the others.
test: build
	@cmake -S . -B build $(if $(wildcard build/CMakeCache.txt),,-G Ninja) -DDRAWLIST_BUILD_JOBS=$(JOBS) >/dev/null
	@cd build && ctest --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo.sh

bench: build
	@scripts/bench.sh

clean:
	rm -rf build demo-out macros/*_C.so macros/*_C.d macros/*_C_ACLiC_dict_rdict.pcm macros/.compare-build.lock
