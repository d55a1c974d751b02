/*
 * Runs K-means from one or more starts and keeps the assignment with the smallest total distance.
 * The engine checks its arguments, copies the samples into a working table, prepares them for the
 * distance letter, and then alternates between computing centres and moving rows. Samples and
 * centres lie in one array, so a single distance function serves both. The table is reused for
 * every start, and a total may be taken only after a reassignment, which is what fills the centre
 * rows.
 */
#include "plugins/cluster/core/KMeans.h"

#include "plugins/cluster/ClusterInterface.h"

#include <numeric>
#include <string>
#include <vector>

namespace cluster {

namespace {

// The working table: n sample rows followed by k centre rows, p values each.
class Table {
public:
    // Copies the samples, so preparing them later leaves the caller's arrays unchanged. The centre
    // rows hold zeros marked absent until ClusterMeans fills them.
    Table(int32_t k, int32_t n, int32_t p, const float* values, const int32_t* presence, const float* weights,
          DistanceFn distance)
        : k_(k), n_(n), p_(p), values_(Size(n + k)), presence_(Size(n + k)), weights_(weights, weights + p),
          distance_(distance)
    {
        std::copy(values, values + Size(n), values_.begin());
        std::copy(presence, presence + Size(n), presence_.begin());
    }

    float* Values() { return values_.data(); }
    const int32_t* Presence() const { return presence_.data(); }

    float Distance(int32_t row, int32_t centre) const
    {
        const size_t a = Size(row);
        const size_t b = Size(n_ + centre);
        return distance_(values_.data() + a, values_.data() + b, presence_.data() + a, presence_.data() + b,
                         weights_.data(), p_);
    }

    // Centre g, column j: the mean of the present values of its rows, summed in row order in
    // single precision; absent when no row contributes.
    void ClusterMeans(const int32_t* ids)
    {
        std::vector<float> sum(Size(k_), 0.0f);
        std::vector<int32_t> count(Size(k_), 0);
        for (int32_t i = 0; i < n_; ++i) {
            const size_t row = Size(i);
            // Each id is used as an offset without a check, so it must lie in 0 .. k-1.
            const size_t centre = Size(ids[i]);
            for (int32_t j = 0; j < p_; ++j)
                if (presence_[row + static_cast<size_t>(j)]) {
                    sum[centre + static_cast<size_t>(j)] += values_[row + static_cast<size_t>(j)];
                    ++count[centre + static_cast<size_t>(j)];
                }
        }
        // The sums are laid out like the centre rows, so one offset maps them all. An absent mean
        // is stored as 0, but its flag makes the distances skip that column.
        for (size_t c = 0; c < sum.size(); ++c) {
            const size_t at = Size(n_) + c;
            values_[at] = count[c] > 0 ? sum[c] / static_cast<float>(count[c]) : 0.0f;
            presence_[at] = count[c] > 0 ? 1 : 0;
        }
    }

    // Moves rows to their nearest centre until nothing moves or an assignment repeats.
    void ReassignUntilStable(int32_t* ids)
    {
        std::vector<int32_t> counts(static_cast<size_t>(k_), 0);
        for (int32_t i = 0; i < n_; ++i)
            ++counts[static_cast<size_t>(ids[i])];
        std::vector<int32_t> checkpoint(static_cast<size_t>(n_));
        int64_t iteration = 0;
        int64_t spacing = 10;
        for (;;) {
            // The checkpoint is taken at iterations 0, 20, 40, 80 and so on. The growing gap lets
            // a cycle of whatever length eventually fit between two checkpoints.
            if (iteration % spacing == 0) {
                std::copy(ids, ids + n_, checkpoint.begin());
                spacing *= 2;
            }
            ++iteration;
            // Centres stay fixed during a pass over the rows, while the counts follow each move at
            // once.
            ClusterMeans(ids);
            bool changed = false;
            for (int32_t i = 0; i < n_; ++i) {
                const int32_t g0 = ids[i];
                // The last row of a cluster stays put, so no move can empty a cluster. The count
                // is the current one: of two members, the second stays if the first has just left.
                if (counts[static_cast<size_t>(g0)] == 1)
                    continue;
                float d = Distance(i, g0);
                for (int32_t g = 0; g < k_; ++g) {
                    if (g == g0)
                        continue;
                    const float t = Distance(i, g);
                    // Strictly less, so a tie does not move the row, and a NaN distance never
                    // causes a move.
                    if (t < d) {
                        d = t;
                        // Uses ids[i] and not g0, because a row can move more than once in this
                        // scan: with distances 5, 3, 2 from cluster 0 it goes to 1 and then to 2.
                        --counts[static_cast<size_t>(ids[i])];
                        ids[i] = g;
                        ++counts[static_cast<size_t>(g)];
                        changed = true;
                    }
                }
            }
            // A pass depends only on the assignment it starts from, so coming back to the
            // checkpoint means the same moves would repeat forever.
            if (!changed || std::equal(checkpoint.begin(), checkpoint.end(), ids))
                return;
        }
    }

    // The sum of every row's distance to its centre, narrowed after each addition.
    float Total(const int32_t* ids) const
    {
        float total = 0.0f;
        for (int32_t i = 0; i < n_; ++i)
            total = static_cast<float>(total + Distance(i, ids[i]));
        return total;
    }

private:
    // Widened before multiplying, so the offset is not limited to 32 bits.
    size_t Size(int32_t rows) const { return static_cast<size_t>(rows) * static_cast<size_t>(p_); }

    // These must stay declared before the vectors, whose initialisers call Size and so read p_.
    int32_t k_, n_, p_;
    std::vector<float> values_;
    std::vector<int32_t> presence_;
    std::vector<float> weights_;
    DistanceFn distance_;
};

} // namespace

// The first k rows of a random order get clusters 0 .. k-1, so none starts empty; this needs k <=
// n. With k = 2 and order 3, 0, 2, 1, row 3 gets 0, row 0 gets 1, and rows 2 and 1 draw at random.
void RandomStart(int32_t k, std::span<int32_t> ids, RandomGenerator& rng)
{
    const int32_t n = static_cast<int32_t>(ids.size());
    std::vector<int32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    rng.RandomPermutation(order);
    for (int32_t q = 0; q < n; ++q) {
        const int32_t row = order[static_cast<size_t>(q)];
        ids[static_cast<size_t>(row)] = q < k ? q : rng.ignuin(0, k - 1);
    }
}

void KMeansEngine::Cluster(int32_t k, int32_t n, int32_t p, const float* values, const int32_t* presence,
                           const float* weights, int32_t numPasses, char centreRule, char distanceLetter,
                           int32_t* clusterIds, float* totalDistance, RandomGenerator& rng)
{
    if (n < k)
        throw ClusterError(ClusterError::kTooManyClusters, "More clusters (" + std::to_string(k) +
                                                               ") than samples (" + std::to_string(n) + ").");
    if (k < 1 || p < 0)
        throw ClusterError(ClusterError::kBadArgument, "The number of clusters must be at least 1.");
    if (centreRule != 'a')
        throw ClusterError(ClusterError::kBadArgument, "Cluster centres are means (rule 'a') only.");
    // Only a given assignment needs checking, as a random start overwrites the ids.
    if (numPasses == 0)
        for (int32_t i = 0; i < n; ++i)
            if (clusterIds[i] < 0 || clusterIds[i] >= k)
                throw ClusterError(ClusterError::kBadArgument, "A starting cluster number is out of range.");

    Table table(k, n, p, values, presence, weights, DistanceForLetter(distanceLetter));
    // Must precede the first ClusterMeans, so that centres are means of prepared rows.
    PrepareRows(table.Values(), table.Presence(), n, p, distanceLetter);

    const std::span<int32_t> ids(clusterIds, static_cast<size_t>(n));
    if (numPasses != 0) {
        // Seeded once per call; later starts continue the same random sequence instead of
        // beginning it again.
        rng.SeedFromClock();
        RandomStart(k, ids, rng);
    }
    *totalDistance = 0.0f;
    table.ReassignUntilStable(clusterIds);
    *totalDistance = table.Total(clusterIds);

    if (numPasses >= 2) {
        std::vector<int32_t> second(static_cast<size_t>(n));
        // Counts from 1 because the first start is already done: numPasses = 3 makes two more
        // here.
        for (int32_t pass = 1; pass < numPasses; ++pass) {
            RandomStart(k, second, rng);
            table.ReassignUntilStable(second.data());
            const float total = table.Total(second.data());
            // On equal totals the earlier solution stays, and a NaN total never replaces it.
            if (total < *totalDistance) {
                *totalDistance = total;
                std::copy(second.begin(), second.end(), clusterIds);
            }
        }
    }
}

} // namespace cluster
