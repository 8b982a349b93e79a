# bcrypt for the account password (in the engine, which the sync server links too).
target_link_libraries(AppEngine PUBLIC crypt)
