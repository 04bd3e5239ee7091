#pragma once

// Mean (mx, my) of n >= 1 points given as two arrays (x = column, y = row).
inline void pointMean(const double *xs, const double *ys, int n, double &mx, double &my)
{
    mx = 0;
    my = 0;
    for (int i = 0; i < n; ++i) {
        mx += xs[i];
        my += ys[i];
    }
    mx /= n;
    my /= n;
}
