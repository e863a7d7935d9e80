// One check for "this throws that error with this message", in place of
// hand-written try/catch blocks:
//   EXPECT_TRUE(test::throws<project_error>([&] { ws.open_p(f); }, HasSubstr("f.cc")));
// The message matcher may be a plain string (the whole message) or any
// gmock string matcher; a wrong type, a wrong message or no throw at all
// fails with what was thrown.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>

namespace pixora::test {

template <class Error, class F>
::testing::AssertionResult throws(F&& f, const ::testing::Matcher<const std::string&>& message =
                                             ::testing::A<const std::string&>()) {
    try {
        f();
    } catch (const Error& e) {
        const std::string what = e.what();
        ::testing::StringMatchResultListener why;
        if (message.MatchAndExplain(what, &why)) {
            return ::testing::AssertionSuccess();
        }
        std::ostringstream want;
        message.DescribeTo(&want);
        return ::testing::AssertionFailure() << "the message \"" << what << "\" is not one that "
                                             << want.str() << " " << why.str();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "threw " << typeid(e).name() << " in place of "
                                             << typeid(Error).name() << ": " << e.what();
    } catch (...) {
        return ::testing::AssertionFailure() << "threw something that is no std::exception";
    }
    return ::testing::AssertionFailure()
           << "threw nothing, " << typeid(Error).name() << " was expected";
}

// The error `f` throws, for checks of what it carries beyond its message:
//   const auto e = test::thrown<grid_file_error>([&] { g.load_to_file(f, h); });
//   ASSERT_TRUE(e);
//   EXPECT_EQ(e->problem().what, kind::cannot_read);
// Adds a failure (and gives nothing) when `f` throws nothing or another type.
template <class Error, class F>
std::optional<Error> thrown(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "threw " << typeid(e).name() << " in place of " << typeid(Error).name()
                      << ": " << e.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "threw nothing, " << typeid(Error).name() << " was expected";
    return std::nullopt;
}

}  // namespace pixora::test
