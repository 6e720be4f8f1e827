/*
 * Defines the descriptor of each standard cluster, which holds its name and is otherwise zero.
 * Pipeline code refers to a cluster by the address of its descriptor, so each must exist once in
 * the program.
 */
#include "engine/core/pipeline/StandardClusters.h"

namespace engine {

// The extern declarations in the header give these constants external linkage; a namespace-scope
// const would otherwise be private to its source file.
const ClusterDefinition ClusterObjSpace3DVertices{"RxObjSpace3DVertices.csl", 0, 0, nullptr};
const ClusterDefinition ClusterCamSpace3DVertices{"RxCamSpace3DVertices.csl", 0, 0, nullptr};
const ClusterDefinition ClusterScrSpace2DVertices{"RxScrSpace2DVertices.csl", 0, 0, nullptr};
const ClusterDefinition ClusterInterpolants{"RxInterpolants.csl", 0, 0, nullptr};
const ClusterDefinition ClusterMeshState{"MeshState.csl", 0, 0, nullptr};
const ClusterDefinition ClusterRenderState{"RenderState.csl", 0, 0, nullptr};
const ClusterDefinition ClusterIndices{"Indices.csl", 0, 0, nullptr};
const ClusterDefinition ClusterVSteps{"RxVSteps.csl", 0, 0, nullptr};
const ClusterDefinition ClusterScatter{"RxScatter.csl", 0, 0, nullptr};
const ClusterDefinition ClusterUVs{"RxUVs.csl", 0, 0, nullptr};
const ClusterDefinition ClusterRGBAs{"RGBAs.csl", 0, 0, nullptr};
const ClusterDefinition ClusterCamNorms{"CamNorms.csl", 0, 0, nullptr};
const ClusterDefinition ClusterTriPlanes{"RxTriPlanes.csl", 0, 0, nullptr};

} // namespace engine
