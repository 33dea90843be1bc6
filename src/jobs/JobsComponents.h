#pragma once
// The trigger zones' components under the names content files and the world builder use.
namespace lh::jobs {

// SetCity, OpenJobList, ConnectCollider, TunnelEnterExit, CheckSplat, SplatChange, JobList.
void registerJobsComponents();

}  // namespace lh::jobs
