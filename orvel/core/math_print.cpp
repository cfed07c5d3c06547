// Logging of matrices and vectors.
#include "core/logger.h"
#include "core/matrix.h"

namespace orvel {

void Matrix::print() const {
    for (const Vector4& r : row) ORVEL_LOG("%.2f\t%.2f\t%.2f\t%.2f", r.x, r.y, r.z, r.w);
    ORVEL_LOG("---");
}

void Vector3::print() const { ORVEL_LOG("%.2f\t%.2f\t%.2f", x, y, z); }

}  // namespace orvel
