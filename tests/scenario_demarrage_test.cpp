#include <gtest/gtest.h>
#include <iostream>
#include "support/session.h"
#include "simulation/mixer_simule.h"

namespace okavire {
namespace {
TEST(ScenarioSonde, Journal) {
    support::Session session;
    simulation::Monter_carte_typique(session.plateforme.mixer);
    session.Demarrer(true);
    for (auto& l : session.Journal()) std::cout << l << "\n";
}
}
}
