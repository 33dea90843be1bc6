// What the game pays per saved value: a property read, a per-truck read (two lookups: the truck,
// then its key), a write, and the money text shown on every price.
#include "platform/store/PreferenceStore.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string& folder() {
  static std::string path = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "longhaul-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()));
  }();
  return path;
}

void PrefsMoneyGet(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(lh::state::Prefs::Money());
}

void PrefsFuelGet(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(lh::state::Prefs::Fuel());
}

void PrefsMoneySet(benchmark::State& state) {
  float money = 0;
  for (auto _ : state) lh::state::Prefs::Money(money += 1);
}

void MoneyStr(benchmark::State& state) {
  float amount = 123456.75f;
  for (auto _ : state) benchmark::DoNotOptimize(lh::state::KoraTools::MoneyStr(amount += 1, true));
}

BENCHMARK(PrefsMoneyGet)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrefsFuelGet)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrefsMoneySet)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoneyStr)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  lh::PreferenceStore::openCurrent(folder() + "/prefs.db");
  lh::state::Prefs::Money(10);
  lh::state::Prefs::Fuel(0.5f);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  lh::PreferenceStore::openCurrent(":memory:");  // closes the file before it is removed
  std::error_code ignored;
  std::filesystem::remove_all(folder(), ignored);
  return 0;
}
