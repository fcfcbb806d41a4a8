#pragma once
// Service<Need>: the one provider of a need for the run. A part states what it needs from the others as a
// small interface of its own (PuzzleNeeds, ShopNeeds, ...); the composition root implements it and holds
// a Service<Need>::Provision for the whole run, so every caller reaches the same provider:
//
//   if (PuzzleNeeds* needs = Service<PuzzleNeeds>::Find()) needs->ShowHit();
//
// Provisions nest: a provision made while another is active hides it until it ends. Main thread only.
#include <utility>

template <class Need>
class Service {
 public:
  // The provider of the running game; null outside an assembled game.
  static Need* Find() { return current_; }

  class Provision {
   public:
    explicit Provision(Need& provider)
        : provider_(&provider), previous_(std::exchange(current_, &provider)) {}
    ~Provision() {
      if (current_ == provider_) current_ = previous_;
    }
    Provision(const Provision&) = delete;
    Provision& operator=(const Provision&) = delete;

   private:
    Need* provider_;
    Need* previous_;
  };

 private:
  static inline Need* current_ = nullptr;
};
