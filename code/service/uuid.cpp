/*
 * Builds 18-character identifiers from 16 random picks of a 62-symbol alphabet, drawn from one
 * generator seeded once per process.
 */
#include "uuid.h"

#include <mutex>
#include <random>

std::string get_uuid() {
    static constexpr char kAlphabet[] =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static std::random_device device("default");
    static std::mt19937 generator(device());
    // The generator is shared: draws are serialised.
    static std::mutex mtx;
    std::uniform_int_distribution<int> pick(0, 61);

    std::string id;
    id.reserve(18);
    std::lock_guard<std::mutex> lock(mtx);
    for (int step = 0; step < 8; ++step) {
        // Dashes go before pairs 4 and 6, giving 8, 4 and 4 characters: 16 picks plus 2 dashes,
        // the 18 reserved above.
        if (step == 4 || step == 6) id += '-';
        id += kAlphabet[pick(generator)];
        id += kAlphabet[pick(generator)];
    }
    return id;
}
