/*
 * Captures stdout while a Matrix and a Vector3 print. Each matrix row becomes a "Log:" line of
 * tab-separated values with two decimals, followed by a "---" line. The vector prints one line.
 */
#include "core/logger.h"
#include "core/matrix.h"

#include <gtest/gtest.h>

#include <string>

using namespace orvel;

TEST(MathPrint, RowsWithTwoDecimalsThenASeparator) {
    Logger::log("math print test");  // open the log before capturing
    Matrix m;
    m.row[3] = Vector4(1.005f, -2.5f, 3.0f, 1.0f);
    ::testing::internal::CaptureStdout();
    m.print();
    Vector3(0.125f, -1.0f, 10.0f).print();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Log:\t1.00\t0.00\t0.00\t0.00\n"
              "Log:\t0.00\t1.00\t0.00\t0.00\n"
              "Log:\t0.00\t0.00\t1.00\t0.00\n"
              "Log:\t1.00\t-2.50\t3.00\t1.00\n"
              "Log:\t---\n"
              "Log:\t0.12\t-1.00\t10.00\n");
}
