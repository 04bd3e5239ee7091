#pragma once

#include <vector>

// Natural logarithm of the gamma function (Windschitl above 15, Lanczos below); x > 0.
double logGamma(double x);

// A-contrario test "k of n pixels agree" with a lookup table of the least meaningful k per n.
class NfaTable
{
public:
    // size >= 1: number of n answered from the table; probability: chance that one pixel agrees by
    // accident, in (0, 1); logTests: log10 of the number of tests.
    NfaTable(int size, double probability, double logTests);

    // True when k agreeing pixels out of n are meaningful (NFA value >= 0).
    bool isMeaningful(int n, int k) const;

    // -log10 of the chance of at least k successes in n trials, minus log10 of the number of tests;
    // -1.0 for invalid arguments (negative n or k, k > n, probability outside (0, 1)).
    double nfaValue(int n, int k) const;

    int tableSize() const { return m_tableSize; }
    // Least meaningful k for n < tableSize(); tableSize() + 1 when no k <= n qualifies.
    int leastMeaningfulCount(int n) const { return m_table[n]; }

private:
    std::vector<int> m_table;
    int m_tableSize;
    double m_probability;
    double m_logTests;
};
