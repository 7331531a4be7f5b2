#pragma once

// Starts the social-network SDK once per run.
class FBService {
public:
    FBService();
};
