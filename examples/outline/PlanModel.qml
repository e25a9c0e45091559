// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import Pelorin.Models

// The plan, declared as nested tasks: the order of declaration is the row
// order at each level.
TreeModel {
    roles: ["done", "priority"]

    Task {
        display: "Prepare"
        done: true

        Task { display: "Sign the lease"; done: true; priority: "high" }
        Task { display: "Choose the movers"; done: true }
    }
    Task {
        display: "Pack"

        Task { display: "Label the boxes by room" }
        Task {
            display: "Back up the servers"
            priority: "high"

            Task { display: "File server"; done: true }
            Task { display: "Build machines" }
        }
    }
    Task {
        display: "Move day"

        Task { display: "Disconnect the network"; priority: "high" }
        Task { display: "Load the truck" }
        Task { display: "Unpack the kitchen"; priority: "low" }
    }
    Task {
        display: "After the move"

        Task { display: "Update the address everywhere" }
        Task { display: "Housewarming party"; priority: "low" }
    }
}
