// The big-number operations the layer formulas run hundreds of times a tick, over values spread
// from 1e-300 to 1e299 (so every path of normalisation is taken).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "core/BigDouble.h"

using idletree::BigDouble;

namespace {

// Number of operands in the shared table. It is a power of two, so the odd stride of 7 used by the
// two-operand benchmarks still reaches every element.
constexpr std::size_t kCount = 1024;

// The table is built once, on the first call, and shared after that. The benchmarks call this
// before their timed loops, so building it is not part of any figure.
const std::array<BigDouble, kCount>& Values() {
    static const std::array<BigDouble, kCount> values = [] {
        std::array<BigDouble, kCount> v;
        for (std::size_t i = 0; i < kCount; ++i) {
            // The exponent runs from -300 to 299 and then wraps: i = 599 gives 299, i = 600 starts
            // again at -300.
            const int exponent = static_cast<int>(i % 600) - 300;
            v[i] = BigDouble(1.2345) * BigDouble::Pow(BigDouble(10), exponent) + static_cast<int>(i);
        }
        return v;
    }();
    return values;
}

void BM_BigDouble_Add(benchmark::State& state) {
    const auto& x = Values();
    // The running sum feeds the next addition, so the additions form a chain and cannot overlap.
    // All operands are positive, so the sum never shrinks: after the first 600 it is about
    // 1.37e299, and most later operands are many orders of magnitude smaller.
    BigDouble a = 1;
    std::size_t i = 0;
    for (auto _ : state) {
        a = a + x[i % kCount];
        benchmark::DoNotOptimize(a);
        ++i;
    }
}
BENCHMARK(BM_BigDouble_Add);

void BM_BigDouble_Mul(benchmark::State& state) {
    const auto& x = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        // Stepping the second index by 7 pairs values of unlike size. At i = 580 it is 4060 % 1024
        // = 988, so exponents 280 and 88 meet and the product, about 1.5e368, is beyond a double.
        BigDouble r = x[i % kCount] * x[(7 * i) % kCount];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_BigDouble_Mul);

void BM_BigDouble_Div(benchmark::State& state) {
    const auto& x = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        // No table value is zero, so the divisor never is either.
        BigDouble r = x[i % kCount] / x[(7 * i) % kCount];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_BigDouble_Div);

void BM_BigDouble_Pow(benchmark::State& state) {
    const auto& x = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        // The fractional exponent needs a positive base, which the whole table provides. Whole
        // exponents are timed apart in BM_BigDouble_PowSmallWhole.
        BigDouble r = BigDouble::Pow(x[i % kCount], 1.35);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_BigDouble_Pow);

void BM_BigDouble_Log10(benchmark::State& state) {
    const auto& x = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        double r = BigDouble::Log10(x[i % kCount]);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_BigDouble_Log10);

void BM_BigDouble_Compare(benchmark::State& state) {
    const auto& x = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        // At i = 0 and i = 512 both indices are the same element, so the equal case is compared as
        // well as the unequal ones.
        bool r = x[i % kCount] >= x[(7 * i) % kCount];
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_BigDouble_Compare);

void BM_BigDouble_ToString(benchmark::State& state) {
    const auto& x = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string r = x[i % kCount].ToString();
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_BigDouble_ToString);

void BM_BigDouble_Parse(benchmark::State& state) {
    const auto& x = Values();
    std::vector<std::string> texts;
    texts.reserve(kCount);
    // The texts are made before the loop, so only parsing is timed, not formatting.
    for (const BigDouble& v : x) texts.push_back(v.ToString("E"));
    std::size_t i = 0;
    for (auto _ : state) {
        BigDouble r = BigDouble::Parse(texts[i % kCount]);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_BigDouble_Parse);

}  // namespace

// Construction from the doubles the formulas make: mantissa-sized factors, whole counts and
// levels, and fractions.
void BM_BigDouble_FromDouble(benchmark::State& state) {
    static const std::vector<double> inputs = [] {
        std::vector<double> v;
        for (std::size_t i = 0; i < kCount; ++i) {
            const double k = static_cast<double>(i);
            // The three kinds alternate: i = 0 gives 1.0, i = 1 gives 1007 and i = 2 gives about
            // 0.287. The first kind ends at 1 + 1023 / 128, about 8.99, so it stays below 10.
            v.push_back(i % 3 == 0 ? 1.0 + k / 128.0 : i % 3 == 1 ? k * 1000.0 + 7 : k / 7.0 + 0.001);
        }
        return v;
    }();
    std::size_t i = 0;
    for (auto _ : state) {
        BigDouble r(inputs[i % kCount]);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_BigDouble_FromDouble);

// The small whole powers of the formulas (x^1 of any value, squares and cubes of counts).
void BM_BigDouble_PowSmallWhole(benchmark::State& state) {
    const auto& x = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        // Counts run from 1 to 5000, never 0; the largest cube is 1.25e11. The figure also
        // includes this construction and the two additions below.
        const BigDouble count(static_cast<int>(i % 5000) + 1);
        BigDouble r = x[i % kCount].Pow(1.0) + count.Pow(2.0) + count.Pow(3.0);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK(BM_BigDouble_PowSmallWhole);
