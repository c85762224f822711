/*
 * Tests the device row writer against the protocol's row decoder. EncodeRow is checked on fixed
 * samples for each encoding and on random samples up to the limits from EncodingLimits. The tests
 * also check the split into rows of at most twenty points by EncodeRows and the clamping of values
 * an encoding cannot hold. Decode turns DecodeRow's fixed RawRow output into a vector, so decoded
 * rows compare directly with the input samples.
 */
#include "row_encoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "protocol/curve_encoding.h"
#include "random_source.h"

namespace scopra::archive {
namespace {

// DecodeRow fills the RawRow and returns how many points it read; only those first n entries are
// copied.
std::vector<RawSample> Decode(const std::string& row, int encoding) {
    RawRow out{};
    const size_t n = DecodeRow(row, encoding, out);
    std::vector<RawSample> samples;
    for (size_t i = 0; i < n; ++i)
        samples.push_back({out[i].x, out[i].y});
    return samples;
}

TEST(RowEncoder, WritesTheDeviceForms) {
    struct Case {
        int encoding;
        std::vector<RawSample> samples;
        const char* row;
    };
    const Case cases[] = {
        // Y within 12 bits takes three digits, beyond it four.
        {1, {{0, -2048}, {-32768, 2048}, {-1, 2047}}, "0000 800 8000 0800 FFFF 7FF"},
        {1, {{26, -1}, {32767, -32768}}, "001A FFF 7FFF 8000"},
        {2, {{0, 0}, {-1, 1020}}, "AAAA//8P"},
        {3, {{1, 0}}, "BAAAA"},
        {4, {{-1, -1}}, "//P//P"},
        {7, {{1, 2}}, "0001 002"},  // unknown encodings read as 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeRow(c.samples, c.encoding), c.row) << "encoding " << c.encoding;
        // Each case is checked both ways: the samples must encode to the exact row and the row
        // must decode to the same samples.
        EXPECT_EQ(Decode(c.row, c.encoding), c.samples) << c.row;
    }
}

TEST(RowEncoder, RandomSamplesWithinTheLimitsRoundTrip) {
    RandomSource random(7);
    for (int encoding = 1; encoding <= 4; ++encoding) {
        const RawLimits l = EncodingLimits(encoding);
        for (int round = 0; round < 200; ++round) {
            std::vector<RawSample> samples;
            // At most kMaxPointsPerRow samples, so every round fits in a single row.
            const int count = random.Int(1, kMaxPointsPerRow);
            for (int i = 0; i < count; ++i) {
                // Mostly anywhere, sometimes right on a limit.
                const auto pick = [&](int32_t lo, int32_t hi) {
                    const int mode = random.Int(0, 5);
                    // Modes 0 and 1 pick the bounds and modes 2 to 5 pick uniformly, so about a
                    // third of the values sit on a limit.
                    return mode == 0 ? lo : mode == 1 ? hi : random.Int(lo, hi);
                };
                samples.push_back({pick(l.xMin, l.xMax), pick(l.yMin, l.yMax)});
            }
            const std::string row = EncodeRow(samples, encoding);
            ASSERT_EQ(Decode(row, encoding), samples) << "encoding " << encoding << ": " << row;
        }
    }
}

TEST(RowEncoder, KeepsRowsWithinTwentyPoints) {
    std::vector<RawSample> samples;
    for (int i = 0; i < 45; ++i)
        samples.push_back({i, -i});
    // Forty-five samples passed to a single EncodeRow come back as only 20 points.
    EXPECT_EQ(Decode(EncodeRow(samples, 2), 2).size(), 20u);

    for (int perRow : {20, 10, 99}) {
        const auto rows = EncodeRows(samples, 3, perRow);
        // For 45 samples, 20 per row gives rows of 20, 20 and 5, which is 3 rows, and 10 per row
        // gives 5 rows. A request of 99 is held to 20, so it gives 3 rows again.
        const size_t expected = perRow == 10 ? 5 : 3;
        ASSERT_EQ(rows.size(), expected) << perRow;
        std::vector<RawSample> back;
        for (const auto& row : rows) {
            const auto part = Decode(row, 3);
            back.insert(back.end(), part.begin(), part.end());
        }
        // Concatenating the decoded rows in order must rebuild the original samples without loss
        // or reordering.
        EXPECT_EQ(back, samples);
    }
}

TEST(RowEncoder, ClampsWhatTheEncodingCannotCarry) {
    // An x of 5000 does not fit encoding 2, while encoding 3 accepts that x but allows y only up
    // to 2047.
    EXPECT_FALSE(FitsEncoding({5000, 0}, 2));
    EXPECT_FALSE(FitsEncoding({0, 2048}, 3));
    EXPECT_TRUE(FitsEncoding({5000, 2047}, 3));
    // Out-of-range values are clamped to the nearest limit: in encoding 2, 5000 becomes 2047 and
    // -9000 becomes -2048.
    EXPECT_EQ(Decode(EncodeRow(std::vector<RawSample>{{5000, -9000}}, 2), 2),
              (std::vector<RawSample>{{2047, -2048}}));
    // In encoding 1 both coordinates saturate at 32767.
    EXPECT_EQ(Decode(EncodeRow(std::vector<RawSample>{{70000, 40000}}, 1), 1),
              (std::vector<RawSample>{{32767, 32767}}));
}

}  // namespace
}  // namespace scopra::archive
