// Shared test helpers live here (temporary drives, fixture encoders).
