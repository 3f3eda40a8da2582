# make run   - install what is missing, build, and start the game in the terminal
# make test  - install what is missing, build, run every test, then again under ASan+UBSan
# make server - run the game server alone on 127.0.0.1:8470 (SERVER_PORT=N for another port)
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
ARGS ?=
SERVER_PORT ?= 8470
SERVER_DATA ?=
SERVER_URL = http://127.0.0.1:$(SERVER_PORT)
SERVER_HOSTS = --set timeHost=$(SERVER_URL) --set gameServer.host=$(SERVER_URL) --set tracking.serviceAddr=$(SERVER_URL)

.PHONY: run server test setup build build-asan clean

setup:
	@./scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DIDLERPG_SANITIZE=ON -DIDLERPG_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	@./scripts/with_server.sh $(BUILD)/bin/idlerpg-server $(SERVER_PORT) "$(SERVER_DATA)" $(BUILD)/bin/idlerpg $(SERVER_HOSTS) $(ARGS)

server: build
	@$(BUILD)/bin/idlerpg-server --port $(SERVER_PORT) $(if $(SERVER_DATA),--data-dir $(SERVER_DATA))

test: build build-asan
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(ASAN_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
