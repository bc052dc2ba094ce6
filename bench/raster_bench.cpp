// Rasteriser speed on the picture area (76, 56)-(625, 442): the discs and lines of a
// structure redraw, at random positions from a fixed seed.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "device/graphics.h"

namespace zire {
namespace {

constexpr int kAreaWidth = 550;
constexpr int kAreaHeight = 387;

struct Spot {
  int x, y;
};

std::vector<Spot> RandomSpots(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> xs(0, kAreaWidth - 1);
  std::uniform_int_distribution<int> ys(0, kAreaHeight - 1);
  std::vector<Spot> spots(static_cast<size_t>(count));
  for (Spot& s : spots) s = {xs(random), ys(random)};
  return spots;
}

void UsePictureArea() {
  ResetGraphics();
  SetViewPort(76, 56, 625, 442, true);
}

void BM_FillDiscs(benchmark::State& state) {
  UsePictureArea();
  const std::vector<Spot> spots = RandomSpots(2000, 1);
  SetColor(0);
  for (auto _ : state) {
    int colour = 1;
    for (const Spot& s : spots) {
      SetFillStyle(SolidFill, colour);
      FillEllipse(s.x, s.y, 6, 6);
      colour = colour % 14 + 1;
    }
    benchmark::DoNotOptimize(Graphics().pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(spots.size()));
}
BENCHMARK(BM_FillDiscs)->Unit(benchmark::kMillisecond);

// Lines as bonds are drawn: thick in the paper colour, then thin in the bond colour.
void BM_Lines(benchmark::State& state) {
  UsePictureArea();
  const std::vector<Spot> ends = RandomSpots(8000, 2);
  const bool thick = state.range(0) != 0;
  for (auto _ : state) {
    SetLineStyle(SolidLn, 0, thick ? ThickWidth : NormWidth);
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
      Line(ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y);
    }
    benchmark::DoNotOptimize(Graphics().pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ends.size() / 2));
}
BENCHMARK(BM_Lines)->Arg(0)->Arg(1)->ArgName("thick")->Unit(benchmark::kMillisecond);

// Short bond-like lines of at most 40 pixels, dashed, partly off the picture area.
void BM_ShortDashedLines(benchmark::State& state) {
  UsePictureArea();
  std::mt19937 random(3);
  std::uniform_int_distribution<int> xs(-20, kAreaWidth + 20);
  std::uniform_int_distribution<int> ys(-20, kAreaHeight + 20);
  std::uniform_int_distribution<int> step(-40, 40);
  std::vector<int> coords;
  for (int i = 0; i < 4000; ++i) {
    const int x = xs(random);
    const int y = ys(random);
    coords.insert(coords.end(), {x, y, x + step(random), y + step(random)});
  }
  SetLineStyle(DashedLn, 0, NormWidth);
  for (auto _ : state) {
    for (size_t i = 0; i < coords.size(); i += 4)
      Line(coords[i], coords[i + 1], coords[i + 2], coords[i + 3]);
    benchmark::DoNotOptimize(Graphics().pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_ShortDashedLines)->Unit(benchmark::kMillisecond);

void BM_ClearPictureArea(benchmark::State& state) {
  UsePictureArea();
  SetFillStyle(SolidFill, 7);
  for (auto _ : state) {
    Bar(0, 0, kAreaWidth - 1, kAreaHeight - 1);
    benchmark::DoNotOptimize(Graphics().pixels.data());
  }
}
BENCHMARK(BM_ClearPictureArea)->Unit(benchmark::kMicrosecond);

void BM_FloodFillScreen(benchmark::State& state) {
  ResetGraphics();
  int colour = 0;
  for (auto _ : state) {
    colour = colour == 8 ? 9 : 8;
    SetFillStyle(SolidFill, colour);
    FloodFill(5, 5, 7);
    benchmark::DoNotOptimize(Graphics().pixels.data());
  }
}
BENCHMARK(BM_FloodFillScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zire
