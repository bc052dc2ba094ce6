// The element table: periodic-table layout, symbols, and atoms outside 1..106.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "settings/element_table.h"
#include "shell/state.h"  // ResetState

namespace zire {
namespace {

class ElementTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    FillElementLayout();
    FillElementSymbols();
  }
  void TearDown() override { ResetState(); }
};

TEST_F(ElementTableTest, PlacesAndSymbolsOfSingleElements) {
  struct Case {
    int z;
    const char* symbol;
    int row, column;
  } cases[] = {
      {1, "H ", 1, 1},   {2, "He", 1, 18},  {3, "Li", 2, 1},   {5, "B ", 2, 13}, {10, "Ne", 2, 18},
      {11, "Na", 3, 1},  {13, "Al", 3, 13}, {19, "K ", 4, 1},  {21, "Sc", 4, 3}, {26, "Fe", 4, 8},
      {36, "Kr", 4, 18}, {39, "Y ", 5, 3},  {53, "I ", 5, 17}, {55, "Cs", 6, 1}, {57, "La", 6, 3},
      {58, "Ce", 8, 4},  {71, "Lu", 8, 17}, {72, "Hf", 6, 4},  {74, "W ", 6, 6}, {86, "Rn", 6, 18},
      {87, "Fr", 7, 1},  {89, "Ac", 7, 3},  {90, "Th", 9, 4},  {92, "U ", 9, 6}, {103, "Lr", 9, 17},
      {104, "Uq", 7, 4}, {105, "Up", 7, 5}, {106, "Uh", 7, 6},
  };
  for (const Case& c : cases) {
    const ElementEntry& e = Elements().entry[c.z];
    EXPECT_EQ(e.symbol, c.symbol) << c.z;
    EXPECT_EQ(e.row, c.row) << c.z;
    EXPECT_EQ(e.column, c.column) << c.z;
    EXPECT_EQ(e.number, c.z);
    EXPECT_EQ(ElementAt(c.row, c.column), c.z);
  }
}

TEST_F(ElementTableTest, EveryRowHoldsItsColumns) {
  std::map<int, std::set<int>> columns;
  std::set<std::pair<int, int>> places;
  for (int z = 1; z <= kElementCount; ++z) {
    const ElementEntry& e = Elements().entry[z];
    EXPECT_EQ(e.number, z);
    EXPECT_EQ(e.symbol.size(), 2u);
    EXPECT_TRUE(places.insert({e.row, e.column}).second) << "two elements at " << z;
    columns[e.row].insert(e.column);
  }
  auto range = [](int first, int last) {
    std::set<int> s;
    for (int c = first; c <= last; ++c) s.insert(c);
    return s;
  };
  std::set<int> shortPeriod = {1, 2, 13, 14, 15, 16, 17, 18};
  EXPECT_EQ(columns[1], (std::set<int>{1, 18}));
  EXPECT_EQ(columns[2], shortPeriod);
  EXPECT_EQ(columns[3], shortPeriod);
  EXPECT_EQ(columns[4], range(1, 18));
  EXPECT_EQ(columns[5], range(1, 18));
  EXPECT_EQ(columns[6], range(1, 18));
  EXPECT_EQ(columns[7], range(1, 6));
  EXPECT_EQ(columns[8], range(4, 17));
  EXPECT_EQ(columns[9], range(4, 17));
  EXPECT_EQ(columns.size(), 9u);
}

TEST_F(ElementTableTest, EmptyPlacesHoldNoElement) {
  EXPECT_EQ(ElementAt(8, 3), 0);  // the lanthanide row starts at column 4
  EXPECT_EQ(ElementAt(1, 2), 0);
  EXPECT_EQ(ElementAt(2, 3), 0);
  EXPECT_EQ(ElementAt(7, 7), 0);
  EXPECT_EQ(ElementAt(0, 0), 0);
  EXPECT_EQ(ElementAt(10, 1), 0);
}

TEST_F(ElementTableTest, AtomsOutsideTheTableGetAFixedColourAndRadius) {
  Elements().entry[1].color = 15;
  Elements().entry[1].radius = 0.31f;
  Elements().entry[106].color = 0;
  Elements().entry[106].radius = 1.43f;
  EXPECT_EQ(ColorOf(1), 15);
  EXPECT_EQ(RadiusOf(1), 0.31f);
  EXPECT_EQ(ColorOf(106), 0);
  EXPECT_EQ(RadiusOf(106), 1.43f);
  for (int z : {0, -1, 107, 255, 1000, -32768}) {
    EXPECT_EQ(ColorOf(z), kUnknownElementColor) << z;
    EXPECT_EQ(RadiusOf(z), kUnknownElementRadius) << z;
    EXPECT_EQ(AtomicWeightOf(z), 0.0f) << z;
    EXPECT_FALSE(IsElement(z));
  }
  EXPECT_GT(kUnknownElementRadius, 0.0f);
  EXPECT_LE(kUnknownElementColor, 15);
}

TEST_F(ElementTableTest, ResetEmptiesTheTable) {
  Elements().entry[8].AtomicWeight = 16.0f;
  ResetElementTable();
  EXPECT_EQ(Elements().entry[8].AtomicWeight, 0.0f);
  EXPECT_EQ(Elements().entry[8].row, 0);
  EXPECT_EQ(Elements().entry[8].symbol, "");
  EXPECT_EQ(ElementAt(2, 16), 0);
}

}  // namespace
}  // namespace zire
