// Names parameterised tests after the .name member of their case.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <class Case>
std::string param_name(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}
