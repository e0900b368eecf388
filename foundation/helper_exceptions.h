#pragma once
// Exceptions of the tool windows. They carry no data; handlers tell them apart
// by class and show or log what().

#include <exception>

namespace Helper {

class CExceptionInvalidParameter : public std::exception
{
public:
    ~CExceptionInvalidParameter() override = default;
    const char* what() const noexcept override { return "Invalid parameter detected"; }
};

class CExceptionIOFailure : public std::exception
{
public:
    ~CExceptionIOFailure() override = default;
    const char* what() const noexcept override { return "Failure during IO process detected"; }
};

class CExceptionInvalidImageMetric : public std::exception
{
public:
    ~CExceptionInvalidImageMetric() override = default;
    const char* what() const noexcept override { return "Invalid image metric detected"; }
};

} // namespace Helper
