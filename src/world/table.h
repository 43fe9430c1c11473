// Fixed-capacity object tables: an array of references used from index 1,
// with a count beside it. Entry 0 is never used, so an array of N entries
// holds at most N - 1 objects. Every add checks the capacity and refuses
// (returns 0) instead of writing past the end.
#pragma once
#include <memory>

// Stores obj at count + 1; returns the new index, or 0 when the table is full.
template <class T, int N>
int tableadd(std::shared_ptr<T> (&table)[N], int &count, const std::shared_ptr<T> &obj)
{
    if (count < 0 || count + 1 >= N)
        return 0;
    count += 1;
    table[count] = obj;
    return count;
}

// Like tableadd, but once the table is full the first empty entry below the
// count is reused, so tables whose counts never shrink keep working.
template <class T, int N>
int tableinsert(std::shared_ptr<T> (&table)[N], int &count, const std::shared_ptr<T> &obj)
{
    int i = tableadd(table, count, obj);
    if (i)
        return i;
    for (i = 1; i <= count && i < N; i++) {
        if (!table[i]) {
            table[i] = obj;
            return i;
        }
    }
    return 0;
}

// The entry at i, or Null when i is outside 1..N-1.
template <class T, int N>
std::shared_ptr<T> tableget(std::shared_ptr<T> (&table)[N], int i)
{
    if (i < 1 || i >= N)
        return nullptr;
    return table[i];
}

// Clears entry i when it is inside the table.
template <class T, int N>
void tableclear(std::shared_ptr<T> (&table)[N], int i)
{
    if (i >= 1 && i < N)
        table[i] = nullptr;
}

// Drops every reference and sets the count to 0.
template <class T, int N>
void tablereset(std::shared_ptr<T> (&table)[N], int &count)
{
    for (int i = 0; i < N; i++)
        table[i] = nullptr;
    count = 0;
}

// The highest index a loop over 1..count may visit safely.
template <class T, int N>
int tablelast(std::shared_ptr<T> (&)[N], int count)
{
    return count < N - 1 ? count : N - 1;
}

// Calls f(object) for every entry 1..count that is not Null, holding a
// reference so that an object may clear its own entry while it runs.
template <class T, int N, class F>
void tableeach(std::shared_ptr<T> (&table)[N], int count, F f)
{
    int last = tablelast(table, count);
    for (int i = 1; i <= last; i++) {
        std::shared_ptr<T> o = table[i];
        if (o)
            f(*o);
    }
}
