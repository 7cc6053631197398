// The draws a renderer knows it will make, made once each before they are needed.
//
// A software rasteriser (and many a GPU driver) builds a draw's machine code the first time it
// meets a program with a given state around it: the blending, the depth write, how each texture
// is sampled, even whether a texture's sides are powers of two. On llvmpipe each build costs tens
// of milliseconds, a visible freeze in play. So each renderer names the states it draws with, in a
// list that tests hold complete, and draws each once, a frame at a time, on frames that can spare
// it (after the first, while the title shows), into a pixel that the frame then covers.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace gfx {

template <class Key> class WarmUp {
public:
  explicit WarmUp(std::span<const Key> known) : known_(known) {}

  // A draw of `key` is made now: true the first time it is.
  bool meet(const Key& key) {
    if (met(key)) return false;
    met_.push_back(key);
    if (std::find(known_.begin(), known_.end(), key) == known_.end()) unlisted_.push_back(key);
    return true;
  }

  bool met(const Key& key) const { return std::find(met_.begin(), met_.end(), key) != met_.end(); }

  // A draw of `key` is wanted and was put off: it comes first.
  void want(const Key& key) {
    if (!met(key) && std::find(wanted_.begin(), wanted_.end(), key) == wanted_.end()) wanted_.push_back(key);
  }

  // The first state wanted or known that no draw has met yet, or nullptr when all have been.
  const Key* next() {
    for (const Key& k : wanted_)
      if (!met(k)) return &k;
    // What is met stays met: the known list is walked once over the whole run.
    while (nextKnown_ < known_.size() && met(known_[nextKnown_])) ++nextKnown_;
    return nextKnown_ < known_.size() ? &known_[nextKnown_] : nullptr;
  }

  // The states drawn with that the list does not hold, in the order they were first met.
  const std::vector<Key>& unlisted() const { return unlisted_; }

private:
  std::span<const Key> known_;
  std::size_t nextKnown_ = 0; // every known state before it is met
  std::vector<Key> met_;
  std::vector<Key> wanted_;
  std::vector<Key> unlisted_;
};

} // namespace gfx
