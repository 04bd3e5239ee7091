/*
 * Keeps a union of angle intervals as a singly linked list whose nodes sit in one vector and refer
 * to each other by index, since the vector may move them as it grows. Insertion merges whatever
 * the new interval overlaps, so the list stays disjoint and ordered by start, and the queries rely
 * on that order to walk it from the head.
 */
#include "angleset.h"

#include <cmath>

namespace {
constexpr double kFullTurn = 2 * M_PI;
} // namespace

void AngleSet::insert(double start, double end)
{
    const int added = static_cast<int>(m_nodes.size());
    m_nodes.push_back({start, end, -1});
    int predecessor = -1;
    int current = m_head;
    const auto linkAfterPredecessor = [&](int node) {
        if (predecessor < 0)
            m_head = node;
        else
            m_nodes[predecessor].next = node;
    };
    while (current >= 0) {
        Node &node = m_nodes[current];
        Node &fresh = m_nodes[added];
        // Touching ends are no overlap: [1, 2] and [2, 3] stay two nodes.
        if (node.start >= fresh.end) {
            fresh.next = current;
            linkAfterPredecessor(added);
            return;
        }
        if (node.end <= fresh.start) {
            if (node.next < 0) {
                node.next = added;
                return;
            }
            predecessor = current;
            current = node.next;
            continue;
        }
        // Overlap: the old node leaves the list and the new interval takes in its range.
        const int following = node.next;
        linkAfterPredecessor(following);
        m_overlapSum += fresh.end < node.end ? fresh.end - node.start : node.end - fresh.start;
        if (node.start < fresh.start)
            fresh.start = node.start;
        if (node.end > fresh.end)
            fresh.end = node.end;
        // The predecessor stays: it ends at or before the old node's start, so the widened
        // interval still belongs right after it.
        current = following;
    }
    linkAfterPredecessor(added);
}

double AngleSet::overlap(double a, double b) const
{
    double sum = 0;
    for (int i = m_head; i >= 0; i = m_nodes[i].next) {
        const Node &node = m_nodes[i];
        if (node.end < a)
            continue;
        if (node.start > b)
            break;
        if (a >= node.start)
            sum += node.end - a;
        else if (b > node.end)
            sum += node.end - node.start;
        else
            sum += b - node.start;
    }
    return sum;
}

double AngleSet::overlapRatio(double a, double b) const
{
    if (a < b)
        return overlap(a, b) / (b - a);
    // For a = 6 and b = 0.5 the divisor is 2 pi - 6 + 0.5, about 0.78.
    return (overlap(a, kFullTurn) + overlap(0, b)) / (kFullTurn - a + b);
}

void AngleSet::coveredRange(double &start, double &end) const
{
    start = end = 0;
    if (m_head < 0)
        return;
    const Node &first = m_nodes[m_head];
    int last = m_head;
    int beforeGap = -1;
    double largestGap = 0;
    for (int i = m_head; m_nodes[i].next >= 0; i = m_nodes[i].next) {
        const double gap = m_nodes[m_nodes[i].next].start - m_nodes[i].end;
        if (beforeGap < 0 || gap > largestGap) {
            largestGap = gap;
            beforeGap = i;
        }
        last = m_nodes[i].next;
    }
    // The range leaves out the largest gap, and the one through 0 competes too: for [0, 1] and [5,
    // 6.28] the inner gap of 4 beats it, so the result is start 5, end 1.
    const double wrapGap = kFullTurn - m_nodes[last].end + first.start;
    if (beforeGap >= 0 && largestGap >= wrapGap) {
        start = m_nodes[m_nodes[beforeGap].next].start;
        end = m_nodes[beforeGap].end;
        return;
    }
    start = first.start;
    end = m_nodes[last].end;
}
