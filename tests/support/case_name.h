#pragma once
// GoogleTest parameter names from the sentences that name table cases:
// letters and digits stay, everything else becomes "_".
//   INSTANTIATE_TEST_SUITE_P(Scripts, MyTest, testing::ValuesIn(cases), test::CaseName{});
// for cases with a `name` member.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace wf::test {

inline std::string caseName(std::string_view sentence) {
  std::string name;
  for (char c : sentence) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return caseName(info.param.name);
  }
};

}  // namespace wf::test
