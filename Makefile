# make run   - install what is missing, build the game, and start it in the terminal, with its
#              page at http://127.0.0.1:8471/ (WEB_PORT=N for another port), opened when a
#              desktop browser is at hand
# make test  - install what is missing, build, run every test, then again under ASan+UBSan
# make fuzz  - build the fuzz targets (clang, ASan+UBSan) and run each for FUZZ_SECONDS
#              seconds (180 unless set) on a copy of its seed corpus; not part of make test
# make server - run the game server alone on 127.0.0.1:8470 (SERVER_PORT=N for another port)
# make soak  - simulated play under ASan+UBSan against a misbehaving game server (HOURS=N of
#              play, 1 by default; HOURS=24 is the full run), then the save loaded
# The builds are quiet: nothing when everything is up to date, a progress line while building,
# the compiler's messages when a build fails.
# One job per core, but no more than one per 3 GB of memory: the sanitizer build links many large
# test programs at once, and too many links at a time run the machine out of memory.
JOBS ?= $(shell n=$$(nproc); m=$$(awk '/MemTotal/ {print int($$2 / 3145728)}' /proc/meminfo); \
          [ "$$m" -lt 1 ] && m=1; [ "$$m" -lt "$$n" ] && n=$$m; echo $$n)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 180
FUZZ_TARGETS ?= read_game_fuzz static_data_fuzz template_fuzz settings_fuzz web_action_fuzz server_form_fuzz \
  $(foreach s,server_info server server_config player player_data reg player_up load_data copy \
  team_load team_load_new team_merge stope_load mail_svr mail_recv_svr card gift credit_query credit_new \
  team_reward_new ranking,reply_$(s)_fuzz)
ARGS ?=
SERVER_PORT ?= 8470
WEB_PORT ?= 8471
HOURS ?= 1
SERVER_DATA ?=
SERVER_URL = http://127.0.0.1:$(SERVER_PORT)
SERVER_HOSTS = --set timeHost=$(SERVER_URL) --set gameServer.host=$(SERVER_URL) --set store.giftHost=$(SERVER_URL) --set tracking.serviceAddr=$(SERVER_URL)

.PHONY: run server test soak setup build build-asan fuzz clean

setup:
	@./scripts/setup.sh

# The test builds treat warnings as errors.
build: setup
	@./scripts/build.sh $(BUILD) $(JOBS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIDLERPG_WERROR=ON

build-asan: setup
	@./scripts/build.sh $(ASAN_BUILD) $(JOBS) -DCMAKE_BUILD_TYPE=Debug -DIDLERPG_SANITIZE=ON -DIDLERPG_BENCH=OFF -DIDLERPG_WERROR=ON

run: setup
	@./scripts/build.sh $(BUILD) $(JOBS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -- idlerpg idlerpg-server
	@echo "the game's page: http://127.0.0.1:$(WEB_PORT)/"
	@./scripts/open_page.sh http://127.0.0.1:$(WEB_PORT)/ &
	@./scripts/with_server.sh $(BUILD)/bin/idlerpg-server $(SERVER_PORT) "$(SERVER_DATA)" $(BUILD)/bin/idlerpg $(SERVER_HOSTS) --web $(WEB_PORT) $(ARGS)

server: setup
	@./scripts/build.sh $(BUILD) $(JOBS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -- idlerpg-server
	@$(BUILD)/bin/idlerpg-server --port $(SERVER_PORT) $(if $(SERVER_DATA),--data-dir $(SERVER_DATA))

test: build build-asan
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(ASAN_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

fuzz: setup
	@./scripts/build.sh $(FUZZ_BUILD) $(JOBS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DIDLERPG_FUZZ=ON -DIDLERPG_BENCH=OFF -- $(FUZZ_TARGETS)
	@./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

soak: setup
	@./scripts/soak.sh $(ASAN_BUILD) $(JOBS) $(HOURS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
