#pragma once

#include <vector>

// The angle intervals (radians, within [0, 2 pi]) covered by the arcs joined so far: a list of
// disjoint intervals ordered by start, with the summed overlap of the insertions.
class AngleSet
{
public:
    // Adds [start, end], start < end (a range through 0 is inserted by the caller as two pieces),
    // uniting it with every interval it overlaps and adding each overlap to overlapSum().
    void insert(double start, double end);
    // Covered length within [a, b], a < b.
    double overlap(double a, double b) const;
    // Share of [a, b] that is covered; a range with a >= b runs through 0.
    double overlapRatio(double a, double b) const;
    // The smallest range holding every interval: start > end when it runs through 0. An empty set
    // gives [0, 0].
    void coveredRange(double &start, double &end) const;

    double overlapSum() const { return m_overlapSum; }
    bool isEmpty() const { return m_head < 0; }

private:
    struct Node
    {
        double start;
        double end;
        int next;
    };
    // Nodes are never reused; the list from m_head holds the live ones.
    std::vector<Node> m_nodes;
    int m_head = -1;
    double m_overlapSum = 0.0;
};
