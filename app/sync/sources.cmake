# bcrypt for the account password.
target_link_libraries(App PRIVATE crypt)
