#pragma once
// The delivery's components under the names content files and the world builder use.
namespace lh::jobs {

// DeliverArea, ParkSpot, JobFunctions, CouplingGuide.
void registerDeliveryComponents();

}  // namespace lh::jobs
