#!/usr/bin/perl
# set-package-time.pl PACKAGE FROM TO EPOCH
# Sets the creation and last-saved times of a package that was written between FROM and TO
# (seconds since 1970) to EPOCH. The summary information keeps each as a FILETIME property
# (type 0x40, then 100-ns ticks since 1601); a value of that type inside the window can only
# be one of them. Fails unless it finds both.
use strict;
use warnings;

my ($package, $from, $to, $epoch) = @ARGV;
die "usage: $0 PACKAGE FROM TO EPOCH\n" unless defined $epoch;
my $ticks = sub { ($_[0] + 11644473600) * 10000000 };
my ($low, $high) = ($ticks->($from - 2), $ticks->($to + 2));

open(my $in, '<:raw', $package) or die "$package: $!\n";
my $data = do { local $/; <$in> };
close($in);

# The places are found first and patched after: a change to the string restarts the match
# at its beginning, and would find the new value again when EPOCH lies inside the window too
# (a package made within seconds of its commit).
my @places;
while ($data =~ /\x40\x00\x00\x00(.{8})/sg) {
    my $value = unpack('Q<', $1);
    push(@places, pos($data) - 8) unless $value < $low || $value > $high;
}
die "$package: found " . scalar(@places) . " time stamps, not 2\n" unless @places == 2;
substr($data, $_, 8) = pack('Q<', $ticks->($epoch)) for @places;

open(my $out, '>:raw', $package) or die "$package: $!\n";
print $out $data;
close($out) or die "$package: $!\n";
