#pragma once
// The two fixed salts of the RPC login digest. The controller checks the
// digest against the same pair, so both sides include this one header.

namespace telm {

inline constexpr char kLoginSalt1[] = "Tq7#wL2!vR9@kM4$pZ8x";  // 20
inline constexpr char kLoginSalt2[] = "hN3^bY6&cJ1*dF5(gK0)sW8_eU2+aQ7=mV4{nX9}tP6[rL3]oZ";  // 50

}  // namespace telm
