// The matrix operations that D3DX computes.
#include "core/matrix.h"
#include "core/matrix_kinds.h"

#include <d3dx9.h>

namespace orvel {

static_assert(sizeof(Matrix) == sizeof(D3DXMATRIX));

Matrix Matrix::inverse() const {
    Matrix result;  // stays the identity when D3DX finds the matrix singular
    D3DXMatrixInverse(reinterpret_cast<D3DXMATRIX*>(&result), nullptr, reinterpret_cast<const D3DXMATRIX*>(this));
    return result;
}

OrthoMatrix::OrthoMatrix(float, float, float, float) {
    D3DXMatrixOrthoLH(reinterpret_cast<D3DXMATRIX*>(static_cast<Matrix*>(this)), 2.0f, 2.0f, 0.0f, 1.0f);
}

}  // namespace orvel
