// A form filled once for every test of a suite that only looks at the
// result: Filling names the form (Form()) and its values (Values()).
#pragma once

#include "tests/view/view_support.h"
#include "fill/fill_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pdfform {

template <class Filling>
class FilledOnce : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<viewtest::TempDir>();
        problems_ = FillForm(Filling::Form(), Filling::Values(), Out());
    }
    static void TearDownTestSuite() {
        problems_.clear();
        dir_.reset();
    }
    static std::string Out() { return *dir_ / "filled.pdf"; }

    static inline std::unique_ptr<viewtest::TempDir> dir_;
    static inline std::vector<FieldProblem> problems_;
};

}  // namespace pdfform
