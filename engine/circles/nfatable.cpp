#include "nfatable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Reciprocals 1/i are cached below this bound.
constexpr int kReciprocalCacheSize = 100000;
// A term is zero when it is this close to 0 relative to itself (100 times the double epsilon).
constexpr double kRelativeZero = 100.0 * DBL_EPSILON;
// The tail sum may stop once its remaining error is below this share of the current value.
constexpr double kTailTolerance = 0.1;

const std::vector<double> &reciprocals()
{
    // Built once, thread-safely; the cache never changes afterwards.
    static const std::vector<double> cache = [] {
        std::vector<double> values(kReciprocalCacheSize, 0.0);
        for (int i = 1; i < kReciprocalCacheSize; ++i)
            values[i] = 1.0 / i;
        return values;
    }();
    return cache;
}

double reciprocal(int i)
{
    return i < kReciprocalCacheSize ? reciprocals()[i] : 1.0 / i;
}

double logGammaWindschitl(double x)
{
    return 0.918938533204673 + (x - 0.5) * std::log(x) - x
        + 0.5 * x * std::log(x * std::sinh(1 / x) + 1 / (810.0 * std::pow(x, 6.0)));
}

double logGammaLanczos(double x)
{
    static const double q[7] = {75122.6331530, 80916.6278952, 36308.2951477, 8687.24529705,
                                1168.92649479, 83.8676043424, 2.50662827511};
    double a = (x + 0.5) * std::log(x + 5.5) - (x + 5.5);
    double b = 0.0;
    for (int j = 0; j < 7; ++j) {
        a -= std::log(x + j);
        b += q[j] * std::pow(x, j);
    }
    return a + std::log(b);
}

} // namespace

double logGamma(double x)
{
    return x > 15.0 ? logGammaWindschitl(x) : logGammaLanczos(x);
}

NfaTable::NfaTable(int size, double probability, double logTests)
    : m_table(static_cast<size_t>(std::max(size, 1)), 0)
    , m_tableSize(std::max(size, 1))
    , m_probability(probability)
    , m_logTests(logTests)
{
    m_table[0] = 1;
    // The least meaningful k never decreases with n, so the search resumes where it stopped.
    int k = 1;
    for (int n = 1; n < m_tableSize; ++n) {
        m_table[n] = m_tableSize + 1;
        double value = nfaValue(n, k);
        while (value < 0 && k < n) {
            ++k;
            value = nfaValue(n, k);
        }
        if (value >= 0)
            m_table[n] = k;
    }
}

bool NfaTable::isMeaningful(int n, int k) const
{
    if (n >= 0 && n < m_tableSize)
        return k >= m_table[n];
    return nfaValue(n, k) >= 0;
}

double NfaTable::nfaValue(int n, int k) const
{
    const double p = m_probability;
    if (n < 0 || k < 0 || k > n || p <= 0 || p >= 1)
        return -1.0;
    if (n == 0 || k == 0)
        return -m_logTests;
    if (n == k)
        return -m_logTests - n * std::log10(p);

    const double log1 = logGamma(n + 1.0) - logGamma(k + 1.0) - logGamma(n - k + 1.0)
        + k * std::log(p) + (n - k) * std::log(1.0 - p);
    double term = std::exp(log1);
    if (std::fabs(term) / std::max(std::fabs(term), DBL_MIN) <= kRelativeZero)
        return k > n * p ? -log1 / M_LN10 - m_logTests : -m_logTests;

    double tail = term;
    for (int i = k + 1; i <= n; ++i) {
        const double b = (n - i + 1) * reciprocal(i);
        const double m = b * p / (1.0 - p);
        term *= m;
        tail += term;
        if (b < 1.0) {
            // Past the mode the remaining terms shrink geometrically, which bounds their sum.
            const double err = term * ((1.0 - std::pow(m, n - i + 1)) / (1.0 - m) - 1.0);
            if (err < kTailTolerance * std::fabs(-std::log10(tail) - m_logTests) * tail)
                break;
        }
    }
    return -std::log10(tail) - m_logTests;
}
