// A plugin small enough to trust, for testing the host without the real one. It registers the
// first line of its configuration file as its chat command ("/fake" without a file) and answers
// every message with a green notification that repeats it. A second line "keep-command" leaves
// the command registered at unload, as a faulty plugin would. It exports both of the host's
// hooks, each of which only says where it ran.
#include <spdlog/logger.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "host/game_functions.hpp"
#include "host/host_api.hpp"

namespace {

void Answer(AShooterPlayerController* controller, FString* message, EChatSendMode::Type) {
  FString answer(*message);
  cradlebond::game::Call<cradlebond::game::kNotify>(
      controller, &answer, FLinearColor{0.0F, 1.0F, 0.0F, 0.0F}, 1.4F, 10.0F, nullptr, nullptr);
}

class FakePlugin {
 public:
  FakePlugin() {
    std::ifstream config(ArkApi::Tools::GetCurrentDir() + "/ArkApi/Plugins/Cradlebond/config.json");
    std::string word = "/fake";
    std::string option;
    if (config) {
      std::getline(config, word);
      std::getline(config, option);
    }
    keep_command_ = option == "keep-command";
    word_ = FString::FromUnits(ArkApi::Tools::Utf8Decode(word));
    auto& sinks = GetLogSinks();
    logger_ = std::make_shared<spdlog::logger>("Fake", sinks.begin(), sinks.end());
    logger_->set_pattern("fake|%l|%v");
    ArkApi::GetCommands().AddChatCommand(word_, &Answer);
    logger_->info("loaded with command {}", word);
  }

  void SayWhereItRuns(const char* hook) const {
    logger_->info("{} on {} thread", hook,
                  std::this_thread::get_id() == loading_thread_ ? "the loading" : "another");
  }

  ~FakePlugin() {
    if (!keep_command_) {
      ArkApi::GetCommands().RemoveChatCommand(word_);
    }
    logger_->warn("unloading");
  }

  FakePlugin(const FakePlugin&) = delete;
  FakePlugin& operator=(const FakePlugin&) = delete;

 private:
  FString word_;
  std::thread::id loading_thread_ = std::this_thread::get_id();
  bool keep_command_ = false;
  std::shared_ptr<spdlog::logger> logger_;
};

const FakePlugin plugin;

}  // namespace

extern "C" void Plugin_Init() { plugin.SayWhereItRuns("start hook"); }
extern "C" void Plugin_Unload() { plugin.SayWhereItRuns("stop hook"); }
