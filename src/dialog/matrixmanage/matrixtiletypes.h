#pragma once
// The one place that names the preview classes the matrix grids embed: the
// grids and tiles use these names only.

class CMatrixPreviewSurface;
class CMatrixSignalTile;

using MatrixPreviewSurface = CMatrixPreviewSurface;
using MatrixInputTile = CMatrixSignalTile;
