#pragma once

#include "app/SRDM.h"
#include "tests/support/DataModuleOptions.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace sorabi::test {

// Tests of skinned windows: each test makes its windows on a data module of its own, whose
// settings live in the test's own temporary folder. Windows the test keeps go before `dm`.
class SkinnedWindowTest : public ::testing::Test {
protected:
    // A data module made and created as at start, in place of the one `dm` held; `before`
    // then sees it first, to store what earlier runs would have left.
    void StartDataModule(const std::function<void(TSRDM&)>& before = {}) {
        dm.reset();
        dm = std::make_unique<TSRDM>(dataModuleOptions(dir.path()));
        dm->DataModuleCreate();
        if (before)
            before(*dm);
    }

    QTemporaryDir dir;
    std::unique_ptr<TSRDM> dm;
};

} // namespace sorabi::test
